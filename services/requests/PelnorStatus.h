// The code lists of the backend's answers: the envelope's status and the error codes. Any
// integer is a valid ERROR_STATUS (the backend may send codes this client does not know).
#pragma once
#include <cstdint>
#include <string>

namespace Pelnor::Services::DevTools::Request {

enum class PELNOR_STATUS : int32_t {
    SUCCESS = 1,
    ERROR = 0,
};

// Declared in the backend's own order, which is not the order of the values after
// NOT_ENOUGH_COINS; there is no 712.
enum class ERROR_STATUS : int32_t {
    UNKNOWN_ERROR = -1,
    NETWORK_ERROR = 66,
    UNGIVEN_X = 100,
    ID_ALREADY_USED = 200,
    PREFIX_TOO_SHORT = 201,
    X_NOT_FOUND = 300,
    MEMBER_NOT_FOUND = 301,
    USER_NOT_FOUND = 302,
    LOGGING_NEEDS = 400,
    PAGE_NOT_FOUND = 404,
    FORM_ERROR = 408,
    ACCESS_DENIED = 500,
    MEMBER_NOT_IN_ORGANIZATION = 501,
    MEMBER_WRONG_ACCESS_ORGANIZATION = 502,
    MEMBER_NOT_IN_APPLICATION = 503,
    MEMBER_WRONG_ACCESS_APPLICATION = 504,
    WRONG_PASSWORD = 600,
    WRONG_TOKEN = 601,
    WRONG_APP_TOKEN = 602,
    DEPRECATED_APP_VERSION = 603,
    INCOMPATIBLE_FACEBOOK_ID_AND_MAIL = 604,
    WRONG_CODE = 605,
    ACCOUNT_NOT_VERIFIED = 606,
    NOT_LOGGED_IN = 607,
    FORBIDDEN_ACTION = 700,
    FEATURE_UNAVAILABLE = 701,
    ALREADY_OPERATED = 702,
    NOT_ENOUGH_COINS = 703,
    NOT_ENOUGH_X = 711,
    CANNOT_RECEIVE_MONEY = 708,
    INVALID_IAP_RECEIPT = 709,
    FRIENDSHIP_WRONG_STATUS = 704,
    GAME_GIFT_WRONG_STATUS = 705,
    GAME_REQUEST_WRONG_STATUS = 706,
    CHALLENGE_REQUEST_WRONG_STATUS = 707,
    COULD_NOT_FIND_OPPONENT = 710,
    CRYPTO_FAILED = 713,
    FILE_WRONG_EXTENSION = 800,
    FILE_FORBIDDEN_TYPE = 801,
    ARE_YOU_A_BOT = 900,
    YOU_ARE_BANNED = 901,
};

// The member name ("SUCCESS", "WRONG_TOKEN"); the decimal number for a value that is not a member.
std::string ToString(PELNOR_STATUS status);
std::string ToString(ERROR_STATUS status);

}  // namespace Pelnor::Services::DevTools::Request
