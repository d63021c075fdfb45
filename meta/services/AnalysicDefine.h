/*
 * Gives each string sent to analytics one C++ name, in three namespaces by its part in a log call:
 * user property, parameter key or event name. A caller passes an Event constant as the event's
 * name and EventParameters constants as the keys of its values, as
 * AnalyticsManager::LogPlaySongCount does. The constants are inline constexpr pointers to
 * literals, so the header can be included anywhere without a second definition. The compiler
 * checks the identifier, never the text: an edited literal still builds, but its data is logged
 * under a new name from then on.
 */
#pragma once
// The analytics vocabulary: event names, parameter names and user property names, as logged.
#include <string>

namespace AnalysicDefine {

namespace UserProperty {
// The text "Ram" stands in all three namespaces, so the qualifier alone tells whether a use means
// the user property, the parameter or the event.
inline constexpr const char* Ram = "Ram";
// Identifier and text differ: the logged name has a slash, which a C++ identifier cannot hold. A
// search for one spelling does not find the other.
inline constexpr const char* ab_test = "a/b_test";
inline constexpr const char* is_firstopen = "is_firstopen";
inline constexpr const char* os = "os";
inline constexpr const char* network_type = "network_type";
inline constexpr const char* version = "version";
inline constexpr const char* country_id = "country_id";
}  // namespace UserProperty

namespace EventParameters {
inline constexpr const char* page = "page";
// LogPlaySongCount sends the song's id under this key. The capital S belongs to the name, and the
// tests look for it in that form.
inline constexpr const char* Song_id = "Song_id";
inline constexpr const char* percent = "percent";
inline constexpr const char* sode_num = "sode_num";
inline constexpr const char* score = "score";
inline constexpr const char* item_id = "item_id";
inline constexpr const char* duration = "duration";
inline constexpr const char* Times = "Times";
inline constexpr const char* Product_id = "Product_id";
inline constexpr const char* Ram = "Ram";
// The attribution service's parameters.
inline constexpr const char* AF_User = "User";
// The AF_ belongs to the C++ name only: the text sent is plain "Amount". Case varies among these
// texts too, "Revenue" but "stamp".
inline constexpr const char* AF_Amount = "Amount";
inline constexpr const char* AF_Revenue = "Revenue";
inline constexpr const char* AF_Stamp = "stamp";
}  // namespace EventParameters

namespace Event {
// App life.
inline constexpr const char* app_start = "app_start";
inline constexpr const char* app_end = "app_end";
inline constexpr const char* Ram = "Ram";
// Ad funnel.
inline constexpr const char* adi_should_show = "adi_should_show";
// adv_ repeats the stages of adi_: should_show, show and show_success. The two sets differ in one
// letter and share one type, so a mix-up at a call compiles without a warning.
inline constexpr const char* adv_should_show = "adv_should_show";
inline constexpr const char* adi_show = "adi_show";
inline constexpr const char* adv_show = "adv_show";
inline constexpr const char* adi_show_success = "adi_show_success";
inline constexpr const char* adv_show_success = "adv_show_success";
inline constexpr const char* ads_open_sucess = "ads_open_sucess";
// Ad revenue (attribution service only).
inline constexpr const char* Ad_revenue_impression = "Ad_revenue_impression";
inline constexpr const char* Ad_revenue_001 = "Ad_revenue_001";
// Rewarded-ad buttons.
inline constexpr const char* ad_click_Revive = "ad_click_Revive";
inline constexpr const char* ad_click_SettlementNextSong = "ad_click_SettlementNextSong";
inline constexpr const char* ad_click_SettlementBox = "ad_click_SettlementBox";
inline constexpr const char* ad_click_SettlementDoubleSoda = "ad_click_SettlementDoubleSoda";
inline constexpr const char* ad_click_PlayMyOwnSong = "ad_click_PlayMyOwnSong";
inline constexpr const char* ad_click_DJHelmet = "ad_click_DJHelmet";
inline constexpr const char* ad_click_Pajamas = "ad_click_Pajamas";
inline constexpr const char* ad_click_Surfboard = "ad_click_Surfboard";
inline constexpr const char* ad_click_UnlockSongs = "ad_click_UnlockSongs";
inline constexpr const char* ad_click_ShopAdSoda = "ad_click_ShopAdSoda";
inline constexpr const char* ad_click_Lucky = "ad_click_Lucky";
// Screens shown.
inline constexpr const char* show_Songlist = "show_Songlist";
inline constexpr const char* show_Shop = "show_Shop";
inline constexpr const char* show_Prepare = "show_Prepare";
inline constexpr const char* show_Ingame = "show_Ingame";
inline constexpr const char* show_Revive = "show_Revive";
inline constexpr const char* show_Settlement = "show_Settlement";
inline constexpr const char* show_Reward = "show_Reward";
inline constexpr const char* show_newplayer1 = "show_newplayer1";
inline constexpr const char* show_newplayer2 = "show_newplayer2";
inline constexpr const char* show_newplayer3 = "show_newplayer3";
inline constexpr const char* show_lucky = "show_lucky";
inline constexpr const char* show_overload = "show_overload";
// Buttons.
inline constexpr const char* click_Play = "click_Play";
inline constexpr const char* click_Return = "click_Return";
inline constexpr const char* click_Taptoplay = "click_Taptoplay";
// The numbers match those of show_newplayer1 to show_newplayer3, which lets a click be set against
// the screen with the same number.
inline constexpr const char* click_newplayer1 = "click_newplayer1";
inline constexpr const char* click_newplayer2 = "click_newplayer2";
inline constexpr const char* click_newplayer3 = "click_newplayer3";
inline constexpr const char* click_revive_close = "click_revive_close";
inline constexpr const char* click_revive_free = "click_revive_free";
// Lower-case "revive" here, but show_Revive for the screen and ad_click_Revive for the ad button.
// Texts that differ in case are different strings, so take the constant and do not retype the
// name.
inline constexpr const char* click_revive = "click_revive";
inline constexpr const char* click_New_Claim = "click_New_Claim";
inline constexpr const char* click_Next = "click_Next";
inline constexpr const char* click_replay = "click_replay";
inline constexpr const char* click_home = "click_home";
inline constexpr const char* click_lucky_free = "click_lucky_free";
inline constexpr const char* click_lucky_try = "click_lucky_try";
inline constexpr const char* click_overload_free = "click_overload_free";
inline constexpr const char* click_overload_try = "click_overload_try";
// Song data.
inline constexpr const char* List_download_request = "List_download_request";
inline constexpr const char* List_download_success = "List_download_success";
inline constexpr const char* songsystem_load = "songsystem_load";
inline constexpr const char* songsystem_loadcomplete = "songsystem_loadcomplete";
// Prefixes: a level passed ("Z_" + song id) and the play count ("play_song_" + number).
inline constexpr const char* LogEvent_Battle_LevelThrough_Prefix = "Z_";
// The x of the identifier marks where the number goes and is not in the text. LogPlaySongCount
// appends the stored count plus one: 0 gives "play_song_1", and 10 gives "play_song_11", the last
// one it sends.
inline constexpr const char* play_song_x = "play_song_";

// Nothing logs it.
inline std::string LogEvent_Filter_Level(const std::string& songID) { return LogEvent_Battle_LevelThrough_Prefix + songID; }
}  // namespace Event

}  // namespace AnalysicDefine
