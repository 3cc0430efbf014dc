#pragma once

#include <stdexcept>

namespace quib {

// Everything the skin file loaders raise derives from SkinFileError, so a caller that wants
// "the picture did not load" catches one type; the subclasses say why.
class SkinFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is missing, unreadable or not a regular file.
class FileOpenError : public SkinFileError {
public:
    using SkinFileError::SkinFileError;
};

// The file ends before something its own headers promise, or reading it failed.
class FileReadError : public SkinFileError {
public:
    using SkinFileError::SkinFileError;
};

// An archive entry's zlib stream is damaged or does not inflate to its declared size.
class DecompressionError : public SkinFileError {
public:
    using SkinFileError::SkinFileError;
};

// An archive entry declares more content than the reader accepts.
class ArchiveLimitError : public SkinFileError {
public:
    using SkinFileError::SkinFileError;
};

// The content is not a BMP the codec accepts.
class InvalidBitmapError : public SkinFileError {
public:
    using SkinFileError::SkinFileError;
};

} // namespace quib
