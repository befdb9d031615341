#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// A designer data file that cannot be used. The message names the file and
// the place inside it; the game stops with it.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& what) : std::runtime_error(what) {}
    LoadError(const std::string& file, const std::string& place, const std::string& what)
        : std::runtime_error(file + (place.empty() ? "" : ": " + place) + ": " + what) {}
};

}  // namespace eng
