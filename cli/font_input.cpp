#include "bmf/cli/font_input.h"

#include "bmf/cli/tool_output.h"

namespace bmf {

std::unique_ptr<TFontInput> ReadFontInput(const std::string& path, TLoadResult& failure) {
    auto input = std::make_unique<TFontInput>();
    TLoadResult result = LoadFont(input->Font, path);
    if (!result.Opened) {
        failure = std::move(result);
        return nullptr;
    }
    input->Report = std::move(result.Report);
    return input;
}

std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, std::ostream& err) {
    TLoadResult failure;
    auto input = ReadFontInput(path, failure);
    if (!input) {
        ReportFileError(err, path, failure.Message());
        return nullptr;
    }
    if (!input->Report.IsFont) {
        ReportFileError(err, path, "not a BMF font");
        return nullptr;
    }
    return input;
}

}  // namespace bmf
