#pragma once
// Failures travel as exceptions that carry the message the user is shown. No
// command catches them; the window program's guard shows them in one box.

#include <stdexcept>
#include <string>

namespace vintrel {

class EVintrelError : public std::runtime_error {
public:
    explicit EVintrelError(const std::string& message) : std::runtime_error(message) {}
};

// A text that had to be an integer is none.
class EConvertError : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

// A text too large for the place it has to go (the output area, memory).
class EOutOfCapacity : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

// A file could not be opened for reading.
class EFOpenError : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

// A file could not be created for writing.
class EFCreateError : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

// A file could not be written completely.
class EWriteError : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

// The system clipboard could not be used.
class EClipboardException : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

// The settings store failed to read or write a value.
class ERegistryException : public EVintrelError {
public:
    using EVintrelError::EVintrelError;
};

}  // namespace vintrel
