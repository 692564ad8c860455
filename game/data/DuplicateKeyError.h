#pragma once
// Thrown when a stored dictionary is given a key it already holds; the stored dictionary is left as it was.

#include <stdexcept>
#include <string>

class DuplicateKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
