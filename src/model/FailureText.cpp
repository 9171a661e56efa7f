/*
 * Supplies the caption and wording of a failure box from a message or an exception.
 */
#include "model/FailureText.h"

#include <new>

#include "shared/Messages.h"
#include "shared/ProgramNames.h"

namespace vintrel {

std::string_view FailureCaption()
{
    return kApplicationTitle;
}

std::string FailureText(std::string_view message)
{
    // A last byte above ASCII belongs to a character above ".".
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return std::string(message);
    return std::string(message) + '.';
}

std::string FailureMessage(const std::exception& error)
{
    // The type is tested first because what() of a bad_alloc is the C++ library's own wording;
    // classes derived from it match too.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return std::string(std::string_view(msg::kOutOfMemory));
    return error.what();
}

}  // namespace vintrel
