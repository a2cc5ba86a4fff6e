/*
 * Reads a file in 4 KB pieces into one string, or gives the system's reason when opening or
 * reading fails.
 */
#include "FileText.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace {

std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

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
    // fread gives 0 both at the end and on a failure, so ferror tells them apart; a failure drops
    // the text read so far.
    if (std::ferror(file.get())) {
        result.reason = systemReason(errno);
        result.text.clear();
        return result;
    }
    result.read = true;
    return result;
}
