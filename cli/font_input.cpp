#include "bmf/cli/font_input.h"

#include <unistd.h>

namespace bmf {

std::unique_ptr<TFontInput> ReadFontInput(const std::string& path) {
    auto input = std::make_unique<TFontInput>();
    input->Load =
        path == kStandardStream ? LoadFontFromDescriptor(input->Font, STDIN_FILENO) : LoadFont(input->Font, path);
    return input;
}

std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, const TMessages& messages) {
    auto input = ReadFontInput(path);
    if (!input->Opened()) {
        messages.FileError(ShownInputName(path), input->Load.Message());
        return nullptr;
    }
    if (!input->Report().IsFont) {
        messages.FileError(ShownInputName(path), "not a BMF font");
        return nullptr;
    }
    return input;
}

}  // namespace bmf
