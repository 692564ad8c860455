#pragma once
// Thrown when a stored value, or a text meant to replace one, does not read as its type; whatever the
// store held is left as it was.

#include <stdexcept>
#include <string>

class StoredDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
