#pragma once

#include "data/signatory.h"
#include "print/assessment/assessmentdocument.h"

// The block that ends the study report and the assessment report: "performed by", "reviewed
// by" and "approved by", each with lines for a name, a signature and a date. The first is
// prefilled with the login name and the time the report was made (UTC); a name the system does
// not give is left for the hand.
namespace dalcor::assessment {

inline constexpr const char* kSignaturesTitle = "Signatures";

Section signature_section(const Signatory& performer);

}  // namespace dalcor::assessment
