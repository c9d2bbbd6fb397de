/*
 * Decides where rendered pictures go and writes them there as PNG. RunPictureBatch first has
 * PlanPictureTargets settle all the target names, then creates the folder if one is used, and only
 * then runs the task for each font, so a bad name or a clash stops the batch before a picture is
 * drawn. WritePicture encodes a picture and passes the bytes to WriteTarget, which sends them to
 * standard output or replaces the file.
 */
#include "bmf/cli/picture_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>

#include "bmf/cli/batch.h"
#include "bmf/cli/commands.h"
#include "bmf/error_text.h"
#include "bmf/file_name.h"
#include "bmf/png_encoder.h"

namespace bmf {
namespace {

// Only the text is lowered, and only A-Z, so the suffix must be given in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != suffix[i]) return false;
    }
    return true;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// does not.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "fonts/Big.bmf" -> "Big.png"; a name without ".bmf" keeps it whole ("x.fnt" -> "x.fnt.png").
std::string PictureName(std::string_view font) {
    while (font.size() > 1 && font.back() == '/') font.remove_suffix(1);
    const std::size_t slash = font.rfind('/');
    std::string_view name = slash == std::string_view::npos ? font : font.substr(slash + 1);
    // A file named just ".bmf" keeps its name and becomes ".bmf.png", since cutting it would leave
    // nothing before the new ending.
    if (EndsWithIgnoringCase(name, ".bmf") && name.size() > 4) name.remove_suffix(4);
    return std::string(name) + ".png";
}

}  // namespace

TOutcome<TPictureTargets> PlanPictureTargets(const std::vector<std::string>& fonts, const std::string& output) {
    using TPlan = TOutcome<TPictureTargets>;
    TPictureTargets targets;
    // Several fonts, a trailing slash or an existing folder each select folder output. A single
    // font with "-o out" therefore goes into "out" if that folder exists, and is refused below for
    // lacking .png if it does not.
    const bool toFolder = fonts.size() > 1 || (!output.empty() && output.back() == '/') ||
                          (output != kStandardStream && IsFolder(output));
    if (!toFolder) {
        if (output != kStandardStream && !EndsWithIgnoringCase(output, ".png")) {
            return TPlan::Failed("-o " + PrintableFileName(output) +
                                 ": the only format written is PNG; give a name ending in .png, or - for standard "
                                 "output");
        }
        // Folder stays empty here, which is how RunPictureBatch knows that there is no folder to
        // create or flush.
        targets.Files.push_back(output);
        return {std::move(targets), {}};
    }
    if (output == kStandardStream) return TPlan::Failed("-o - writes one picture; give a folder for several fonts");
    targets.Folder = output;
    std::string folder = output;
    if (folder.back() != '/') folder += '/';
    std::map<std::string, std::string> fontOf;  // target -> the font that writes it
    for (const std::string& font : fonts) {
        if (font == kStandardStream) {
            return TPlan::Failed(
                "standard input has no file name to name its picture after; give it alone with -o OUT.png");
        }
        const std::string file = folder + PictureName(font);
        // emplace leaves an existing entry alone and returns it, so `at` names the earlier font.
        // For the folder "out", a/Big.bmf and b/Big.bmf both lead to out/Big.png and are refused
        // instead of one overwriting the other.
        const auto [at, isNew] = fontOf.emplace(file, font);
        if (!isNew) {
            return TPlan::Failed(PrintableFileName(at->second) + " and " + PrintableFileName(font) +
                                 " would both be written to " + PrintableFileName(file));
        }
        // Files keeps the order of the fonts, because the batch looks up a target by the font's
        // position.
        targets.Files.push_back(file);
    }
    return {std::move(targets), {}};
}

bool MakeTargetFolder(const std::string& folder, const TMessages& messages) {
    // Each missing folder from the top down, as mkdir -p does.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        // For "a/b" the parts are "a" and then "a/b". The search starts at position 1, so the
        // leading slash of an absolute path does not give an empty part.
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            messages.FileError(ShownOutputName(part), "cannot create the folder: " + ErrnoText(errno));
            return false;
        }
        if (end == std::string::npos) break;
    }
    // mkdir also reports EEXIST when a plain file has the name, so the loop alone does not prove
    // that the folder is there.
    if (!IsFolder(folder)) {
        messages.FileError(ShownOutputName(folder), "not a folder");
        return false;
    }
    return true;
}

int WriteTarget(const TOutputTarget& target, std::span<const std::uint8_t> bytes, std::ostream& out,
                const TMessages& messages) {
    if (target.Path == kStandardStream) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return kExitOk;
    }
    const TReplaceResult result = ReplaceFile(target.Path, bytes, target.Durability);
    // The link notice below is for a replacement that succeeded; a failed one ends here with its
    // own message.
    if (!result.Ok()) return messages.FileError(ShownOutputName(target.Path), result.Message());
    messages.SeparatedLinks(ShownOutputName(target.Path), result);
    return kExitOk;
}

int WritePicture(const TOutputTarget& target, const TIndexedPicture& picture, std::ostream& out,
                 const TMessages& messages) {
    // Encoding finishes in memory before the target is touched, so an encoding failure leaves an
    // existing file as it was.
    const TPngEncode png = EncodePng(picture);
    if (!png.Ok()) return messages.FileError(ShownOutputName(target.Path), png.Problem);
    return WriteTarget(target, png.Bytes, out, messages);
}

int RunPictureBatch(const std::vector<std::string>& fonts, const std::string& output, unsigned jobs,
                    const TPictureTask& task, std::ostream& out, const TMessages& messages) {
    const TOutcome<TPictureTargets> plan = PlanPictureTargets(fonts, output);
    // A plan that fails is a usage error, while a folder that cannot be made is an ordinary
    // failure.
    if (!plan.Ok()) return messages.UsageError(plan.Problem);
    const TPictureTargets* targets = &*plan.Value;
    if (!targets->Folder.empty() && !MakeTargetFolder(targets->Folder, messages)) return kExitFailure;
    // Into a folder, the new pictures reach the disk together at the end: one flush for the
    // whole batch instead of two a file. A picture that replaces a file is flushed before
    // it does, as always.
    const TDurability durability = targets->Folder.empty() ? TDurability::Immediate : TDurability::NewFilesLater;
    int status = RunEachFont(
        fonts, jobs,
        [&](std::size_t index, const std::string& font, std::ostream& fontOut, const TMessages& fontMessages) {
            return task(font, TOutputTarget{targets->Files[index], durability}, fontOut, fontMessages);
        },
        out, messages);
    if (durability == TDurability::NewFilesLater) {
        // The flush runs even when some fonts failed, since the pictures of the others still have
        // to reach the disk. A failed flush replaces the batch's status.
        if (const int reason = FlushFileSystem(targets->Folder); reason != 0) {
            status = messages.FileError(ShownOutputName(targets->Folder), "cannot write to disk: " + ErrnoText(reason));
        }
    }
    return status;
}

}  // namespace bmf
