#pragma once
// Turns a local path (Windows or POSIX form) into the address that a file request reads it through.

#include <string>
#include <string_view>

class FileAddress {
public:
    FileAddress() = delete;

    // Backslashes become slashes; a path that then holds "://" is already an address and is kept; any other
    // gets "file:///" in front, with one slash fewer when it started with one. Characters that an address
    // cannot carry as they are (a blank, "#", "?", "%", non-ASCII) are percent-encoded, so that the
    // request reads the very file named.
    static std::string FromPath(std::string_view path);
};
