// The text form's reader on arbitrary text: it must never crash, and whatever it accepts
// must survive a write and a read unchanged. The same bytes taken as a BMF file must give
// a text form that reads back to the file's records.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Records written as text and read back encode to the same bytes.
void CheckRoundTrip(const bmf::TBmfRecords& records, const std::vector<std::uint8_t>& bytes) {
    const bmf::TTextFormRead again = bmf::ReadTextForm(bmf::WriteTextForm(records));
    Check(again.Ok());
    const bmf::TRecordsEncode encoded = bmf::EncodeRecords(again.Records);
    Check(encoded.Ok() && encoded.Bytes == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bmf::TTextFormRead read = bmf::ReadTextForm(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.Ok()) {
        const bmf::TRecordsEncode encoded = bmf::EncodeRecords(read.Records);
        Check(encoded.Ok());
        CheckRoundTrip(read.Records, encoded.Bytes);
    } else {
        Check(read.Error->Line >= 1 && read.Error->Column >= 1 && !read.Message().empty());
    }

    const bmf::TRecordsDecode decoded = bmf::DecodeRecords(std::span(data, size));
    if (decoded.IsFont) {
        const bmf::TRecordsEncode encoded = bmf::EncodeRecords(decoded.Records);
        Check(encoded.Ok());
        // A file that neither ends early nor has trailing bytes comes back byte for byte.
        if (!decoded.EndedEarly && decoded.TrailingBytes == 0) {
            Check(encoded.Bytes == std::vector<std::uint8_t>(data, data + size));
        }
        CheckRoundTrip(decoded.Records, encoded.Bytes);
    }
    return 0;
}
