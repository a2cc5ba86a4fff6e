/*
 * Builds the failure line, escaping path and reason separately around fixed text.
 */
#include "SaveError.h"

#include "VisibleText.h"

std::string cannotSave(const std::filesystem::path& path, std::string_view reason)
{
    return "Cannot save " + visibleText(path.string()) + ": " + visibleText(reason);
}
