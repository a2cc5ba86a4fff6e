#pragma once

#include <string>
#include <system_error>

// The system's words for an error number ("No space left on device").
inline std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}
