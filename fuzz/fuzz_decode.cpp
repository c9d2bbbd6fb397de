// The decoder on arbitrary bytes: it must never read outside them, whatever they declare.
#include <cstddef>
#include <cstdint>
#include <span>

#include "bmf/bmf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bmf::TBmfFont font;
    const bmf::TDecodeReport report = bmf::DecodeFont(font, std::span(data, size));
    // The description walks every field of the report, so a bad offset or count shows here too.
    (void)bmf::DescribeProblems(report);
    return 0;
}
