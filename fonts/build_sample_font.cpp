// Builds a .bmf font from its text form (docs/text-format.md) with the font library's own
// reader, the one bmf-tool convert uses:  build_sample_font SOURCE.txt OUT.bmf
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"
#include "bmf/safe_replace.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: build_sample_font SOURCE.txt OUT.bmf\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "build_sample_font: %s: cannot open\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const bmf::TTextFormRead read = bmf::ReadTextForm(text);
    if (!read.Ok()) {
        std::fprintf(stderr, "build_sample_font: %s:%s\n", argv[1], read.Message().c_str());
        return 1;
    }
    // The reader keeps every count within what the layout holds, so the encode cannot fail.
    const bmf::TReplaceResult result = bmf::ReplaceFile(argv[2], bmf::EncodeRecords(read.Records).Bytes);
    if (!result.Ok()) {
        std::fprintf(stderr, "build_sample_font: %s: %s\n", argv[2], result.Message().c_str());
        return 1;
    }
    return 0;
}
