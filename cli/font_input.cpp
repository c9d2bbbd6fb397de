#include "bmf/cli/font_input.h"

#include <unistd.h>

namespace bmf {

std::unique_ptr<TFontInput> ReadFontInput(const std::string& path, TLoadResult& failure) {
    auto input = std::make_unique<TFontInput>();
    TLoadResult result =
        path == kStandardStream ? LoadFontFromDescriptor(input->Font, STDIN_FILENO) : LoadFont(input->Font, path);
    if (!result.Opened) {
        failure = std::move(result);
        return nullptr;
    }
    input->Report = std::move(result.Report);
    return input;
}

std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, const TMessages& messages) {
    TLoadResult failure;
    auto input = ReadFontInput(path, failure);
    if (!input) {
        messages.FileError(ShownInputName(path), failure.Message());
        return nullptr;
    }
    if (!input->Report.IsFont) {
        messages.FileError(ShownInputName(path), "not a BMF font");
        return nullptr;
    }
    return input;
}

}  // namespace bmf
