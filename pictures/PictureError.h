#pragma once

#include <stdexcept>
#include <string>

namespace trainer {

// A picture that cannot be shown. what() is the text for the user.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace trainer
