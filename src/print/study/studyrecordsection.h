#pragma once

#include "data/study/study.h"
#include "print/assessment/assessmentdocument.h"

// The study report's section on the study's record: what is wrong with it in words (a trail cut
// short, content changed outside the program), the files the study was imported from with their
// SHA-256, and every entry of the audit trail in order.
namespace dalcor::study {

assessment::Section study_record_section(const Study& study);

}  // namespace dalcor::study
