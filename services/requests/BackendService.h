// What the SDK relies on from the studio's backend: the routes it posts forms to, the fields it
// sends and reads, and the envelope members of every answer. The request layer builds the address
// as server + "/" + slug part + route; every answer is the envelope {"status","data","errors"}.
#pragma once
#include <string_view>

namespace Pelnor::Services::Cirrane::BackendService {

// Routes (user level unless the route names "admin").
inline constexpr std::string_view LOGIN = "/public/member/login";    // mail, password
inline constexpr std::string_view MEMBER_GET = "/admin/member/get";  // withOrganizations, withApplications
inline constexpr std::string_view APPLICATION_UPDATE =
    "/app-admin/application/update";                                                 // record, optional file
inline constexpr std::string_view CUSTOM_USER_DATA_SEND = "/custom_user_data/send";  // custom_user_data
inline constexpr std::string_view CUSTOM_USER_DATA_GET = "/custom_user_data/get";    // containers_id

// The slug part used when the selected application gives neither slug.
inline constexpr std::string_view DEFAULT_SLUG_PART = "api";

// Fields the callers send.
inline constexpr std::string_view FIELD_MAIL = "mail";
inline constexpr std::string_view FIELD_PASSWORD = "password";
inline constexpr std::string_view FIELD_WITH_ORGANIZATIONS = "withOrganizations";
inline constexpr std::string_view FIELD_WITH_APPLICATIONS = "withApplications";
inline constexpr std::string_view FIELD_IOS_APP_ID = "iosAppId";  // left out of an application update
inline constexpr std::string_view FIELD_CUSTOM_USER_DATA = "custom_user_data";
inline constexpr std::string_view FIELD_CONTAINERS_ID = "containers_id";
inline constexpr std::string_view FIELD_FILE = "file";  // the one file part of a form

// Fields the request layer adds to every user or admin request.
inline constexpr std::string_view FIELD_TIMESTAMP = "timestamp";  // routes containing "signed"
inline constexpr std::string_view FIELD_APP_VERSION = "app_version";
inline constexpr std::string_view FIELD_LANGUAGE = "language";
inline constexpr std::string_view FIELD_DEVICE = "device";
inline constexpr std::string_view FIELD_DEVICE_ID = "deviceId";
inline constexpr std::string_view FIELD_TOKEN = "token";
inline constexpr std::string_view DEVICE_USER = "android";
inline constexpr std::string_view DEVICE_ADMIN = "editor";

// Members of the answers.
inline constexpr std::string_view ANSWER_STATUS = "status";  // 1 success, anything else an error
inline constexpr std::string_view ANSWER_DATA = "data";
inline constexpr std::string_view ANSWER_ERRORS = "errors";  // [{"code": n, "message": text}, ...]
inline constexpr std::string_view ERROR_CODE = "code";
inline constexpr std::string_view ERROR_MESSAGE = "message";
inline constexpr std::string_view DATA_TOKEN = "token";                        // login: the member session
inline constexpr std::string_view DATA_DEVICE_ID = "deviceId";                 // login, optional
inline constexpr std::string_view DATA_PROFILE = "profile";                    // member get
inline constexpr std::string_view DATA_CUSTOM_USER_DATA = "custom_user_data";  // custom data get, optional

// The transport failure on which requests are parked for a later replay.
inline constexpr std::string_view UNRESOLVED_HOST_ERROR = "Cannot resolve destination host";

}  // namespace Pelnor::Services::Cirrane::BackendService
