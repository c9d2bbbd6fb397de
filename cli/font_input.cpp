#include "bmf/cli/font_input.h"

#include "bmf/cli/tool_output.h"

namespace bmf {

std::unique_ptr<TFontInput> ReadFontInput(const std::string& path, std::string& error) {
    auto bytes = ReadWholeFile(path, error);
    if (!bytes) return nullptr;
    auto input = std::make_unique<TFontInput>();
    input->Bytes = std::move(*bytes);
    input->Report = DecodeFont(input->Font, input->Bytes);
    return input;
}

std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, std::ostream& err) {
    std::string error;
    auto input = ReadFontInput(path, error);
    if (!input) {
        ReportFileError(err, path, error);
        return nullptr;
    }
    if (!input->Report.IsFont) {
        ReportFileError(err, path, "not a BMF font");
        return nullptr;
    }
    return input;
}

std::string ReadErrorReason(const std::string& error) {
    const std::size_t colon = error.find(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

}  // namespace bmf
