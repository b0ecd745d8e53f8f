// Collection: holder of the kinds of the account forms' fields.
#pragma once

class Collection {
public:
    Collection() = delete;

    enum class InputTypes : int {
        none = 0,
        username = 1,
        email = 2,
        mobile = 3,
        currentpassword = 4,
        confirmPassword = 5,
        newPassword = 6,
    };
};
