/*
 * Each accessor looks up a fixed term key on every call and keeps no text of its own, so a later
 * call follows a change of language.
 */
#include "ui/common/ScriptLocalization.h"

#include "platform/localization/Localization.h"

namespace {
std::string T(const char* term) { return platform::Localization::GetTranslation(term); }
}  // namespace

std::string ScriptLocalization::PleaseConnectInternet() { return T("PleaseConnectInternet"); }
std::string ScriptLocalization::Claim() { return T("Claim"); }
std::string ScriptLocalization::Confirm() { return T("Confirm"); }
std::string ScriptLocalization::NewItemUnlock() { return T("NewItemUnlock"); }
std::string ScriptLocalization::Easy() { return T("Easy"); }
std::string ScriptLocalization::Normal() { return T("Normal"); }
std::string ScriptLocalization::Hard() { return T("Hard"); }
std::string ScriptLocalization::OK() { return T("OK"); }
// The key carries its group as a prefix, so it is "Tutorial/Tutorial_Heart" and not the bare
// method name.
std::string ScriptLocalization::Tutorial::Tutorial_Heart() { return T("Tutorial/Tutorial_Heart"); }
