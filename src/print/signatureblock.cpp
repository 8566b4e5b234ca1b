#include "print/signatureblock.h"

namespace dalcor::assessment {

Section signature_section(const Signatory& performer) {
    Block block;
    block.kind = Block::Kind::Table;
    block.table.header = {"", "name", "signature", "date"};
    block.table.widths = {1.6, 2.4, 3, 2};
    // The blank lines give each row the height of a handwritten line.
    block.table.rows = {{"Performed by\n\n\n", performer.name, "", performer.at},
                        {"Reviewed by\n\n\n", "", "", ""},
                        {"Approved by\n\n\n", "", "", ""}};
    return {kSignaturesTitle, {std::move(block)}};
}

}  // namespace dalcor::assessment
