// Any bytes as a study file: a refusal or a study that writes back to bytes that read as the
// same study and write again to the same bytes; every tissue's data rules then run to the end.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/study/datarules.h"
#include "data/study/studyfile.h"
#include "fuzzcheck.h"

using dalcor::fuzz::require;
namespace study = dalcor::study;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = study::parse_study_text(bytes);
    if (!read) {
        require(!read.error().empty(), "a refusal without a reason");
        return 0;
    }
    const std::string text = study::study_file_text(*read);
    const auto again = study::parse_study_text(text);
    require(again.has_value(), "a written study file is refused");
    require(*again == *read, "a written study file reads back as another study");
    require(study::study_file_text(*again) == text, "a written study file writes other bytes");
    for (const study::Tissue& tissue : read->tissues) {
        for (const auto& group : study::prepare_tissue(tissue, read->time_unit).groups) {
            for (const auto& animal : group.animals) {
                require(std::isfinite(animal.value), "a prepared value that is not finite");
            }
        }
    }
    return 0;
}
