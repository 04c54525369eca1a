// The vocabulary of the event pipeline: the keys of events, purchases and user properties, and the
// names a caller may not use because the client writes them itself.
#pragma once
#include <array>
#include <string_view>

namespace Pelnor::Services::Analytics {

// Fixes the texts under which the client writes an event, a purchase and the user record, and
// lists which of them are closed to callers. The three arrays are applied in different ways: the
// event list goes to the hub's renaming helper, the purchase list is tested as a set that must be
// present whole, and the user property list is searched for one name at a time, a match getting
// the prefix custom_. Changing a text changes both what is sent and which caller names collide
// with it.
class Keys {
public:
    static constexpr const char* INIT_EVENT_NAME = "session_start";
    static constexpr const char* PROD_ID = "product_id";
    static constexpr const char* CURR_CODE = "currency_code";
    static constexpr const char* QTY = "quantity";
    static constexpr const char* U_PRICE = "unit_price";
    // Quantity times unit price, both amounts in hundredths: 2 items at 2.50 give a unit_price of
    // 250 and an iap_total of 500.
    static constexpr const char* IAP_REVENUE = "iap_total";
    static constexpr const char* TRANSAC_ID = "transaction_id";
    static constexpr const char* TRANSAC_EVENT_NAME = "purchase";
    // Not in transacReservedKeys, so a purchase without it still counts as complete.
    static constexpr const char* TRANSAC_OTHER_INFOS = "other_infos";
    static constexpr const char* EVENT_NAME = "name";
    static constexpr const char* EVENT_VALUE = "value";
    // Not reserved: a caller may pass it as a parameter, and the event log text then shows it
    // after the event's name.
    static constexpr const char* EVENT_ID = "id";
    static constexpr const char* DATE = "date";
    static constexpr const char* APP_SLUG = "app_slug";
    static constexpr const char* PLATFORM = "platform";
    static constexpr const char* USER_ID = "user_id";
    static constexpr const char* SESSION_ID = "session_id";
    static constexpr const char* SESSION_NB = "session_number";
    static constexpr const char* SESSION_PLAY_TIME = "session_play_time";
    static constexpr const char* TOTAL_PLAY_TIME = "total_play_time";
    static constexpr const char* APP_VERSION = "app_version";
    static constexpr const char* AB_TEST_NAME = "ab_test_name";
    static constexpr const char* AB_GROUP_NAME = "ab_group_name";
    static constexpr const char* IDFA = "idfa";
    static constexpr const char* IDFV = "idfv";
    static constexpr const char* ADID = "adid";
    static constexpr const char* COUNTRY = "country";
    static constexpr const char* COUNTRY_CODE = "country_code";
    static constexpr const char* CONTINENT = "continent";
    static constexpr const char* REGION = "region";
    static constexpr const char* CITY = "city";
    static constexpr const char* GENDER = "gender";
    static constexpr const char* NB_SESSIONS = "nb_sessions";
    static constexpr const char* LTV_IAP = "ltv_iap";
    static constexpr const char* LAST_SESSION_DATE = "last_session_date";
    static constexpr const char* INSTALL_DATE = "install_date";
    static constexpr const char* INSTALL_VERSION = "install_version";
    static constexpr const char* CURRENT_SESSION_DATE = "current_session_date";
    static constexpr const char* CLIENT_TMSTP = "client_ts";
    static constexpr const char* DEVICE_MODEL = "device_model";
    static constexpr const char* DEVICE_ID = "pelnor_device_id";

    // The size is written out, so a key added here needs it raised: too many initialisers do not
    // compile.
    static constexpr std::array<std::string_view, 15> eventReservedKeys = {
        EVENT_NAME,        EVENT_VALUE, DATE,         APP_SLUG,      PLATFORM,
        USER_ID,           IDFA,        SESSION_ID,   SESSION_NB,    TOTAL_PLAY_TIME,
        SESSION_PLAY_TIME, APP_VERSION, AB_TEST_NAME, AB_GROUP_NAME, DEVICE_ID};
    // All six must be among an event's parameters for it to pass as a purchase; otherwise each one
    // present is renamed, quantity becoming custom_quantity. A size larger than the list would add
    // an empty name to the test, which an ordinary purchase does not have.
    static constexpr std::array<std::string_view, 6> transacReservedKeys = {PROD_ID, CURR_CODE,   QTY,
                                                                            U_PRICE, IAP_REVENUE, TRANSAC_ID};
    // A property called country is stored as custom_country: the payload sets the stored
    // properties last, so the same name would replace the client's own value.
    static constexpr std::array<std::string_view, 21> userPropReservedKeys = {USER_ID,      IDFA,
                                                                              IDFV,         ADID,
                                                                              APP_SLUG,     PLATFORM,
                                                                              COUNTRY,      COUNTRY_CODE,
                                                                              CONTINENT,    REGION,
                                                                              CITY,         GENDER,
                                                                              NB_SESSIONS,  TOTAL_PLAY_TIME,
                                                                              LTV_IAP,      LAST_SESSION_DATE,
                                                                              INSTALL_DATE, INSTALL_VERSION,
                                                                              CLIENT_TMSTP, DEVICE_MODEL,
                                                                              APP_VERSION};
};

}  // namespace Pelnor::Services::Analytics
