#pragma once

#include "data/study/study.h"
#include "print/assessment/assessmentdocument.h"

// The study report's table of every assay of a tissue: each animal's assays as the laboratory
// wrote them ("ND", "<LOQ", "<5", a re-assay) with their place in the imported file, the value
// each stands for under the tissue's rule, and the animal's mean the analysis uses; values set
// from a limit and values left out are marked with the reason.
namespace dalcor::study {

assessment::Section assay_section(const Study& study, const Tissue& tissue);

}  // namespace dalcor::study
