/*
 * Reads asset files and words the problems met with them. Failures come back as values, and the
 * line builders only return text, so printing is left to the caller.
 */
#include "AssetReport.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

} // namespace

FileText readWholeFile(const std::string& path)
{
    FileText result;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.reason = systemReason(errno);
        return result;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        result.text.append(buffer, count);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. On Linux
    // a directory opens normally and fails here.
    if (std::ferror(file.get())) {
        result.reason = systemReason(errno);
        // Drops what was read before the error, so a failed result carries no partial text. An
        // empty file also has empty text, but with read set to true.
        result.text.clear();
        return result;
    }
    result.read = true;
    return result;
}

std::string shaderProblemLine(const std::string& path, const ShaderFault& fault, bool inUse)
{
    // The reason exists only in ShaderUnreadable, so the alternative is tested before std::get,
    // which would throw on the other one.
    const std::string what = std::holds_alternative<ShaderUnreadable>(fault)
                                 ? "cannot read shader file " + quoted(path) + " (" +
                                       std::get<ShaderUnreadable>(fault).reason + ")"
                                 : "shader file " + quoted(path) + " does not compile";
    const std::string outcome = inUse ? "the world is drawn without the flashlight"
                                      : "this flashlight variant is not the one in use, so the game looks the same";
    return "cinderwell: " + what + "; " + outcome;
}

std::string fontProblemLine(const std::string& path, std::string_view brokenCharacters)
{
    return "cinderwell: font file " + quoted(path) + " has no usable glyphs for \"" + std::string(brokenCharacters) +
           "\"; the HUD texts will be unreadable";
}
