#include "platform/ads/AdNetwork.h"

#include "engine/core/Log.h"

namespace platform {
namespace {

const char* FormatName(AdFormat f) { return f == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

const char* OutcomeName(AdOutcome o) {
    switch (o) {
        case AdOutcome::Success: return "Success";
        case AdOutcome::Declined: return "Declined";
        case AdOutcome::Faild: return "Faild";
        case AdOutcome::Error: return "Error";
    }
    return "?";
}

}  // namespace

void AdNetwork::ScriptResult(AdFormat format, AdOutcome outcome) {
    scripted_[static_cast<int>(format)].push_back(outcome);
}

void AdNetwork::SetReady(AdFormat format, bool ready) { ready_[static_cast<int>(format)] = ready; }

bool AdNetwork::IsReady(AdFormat format) const { return ready_[static_cast<int>(format)]; }

AdAnswer AdNetwork::Show(AdFormat format, const std::string& adUnit, const std::string& label) {
    auto& queue = scripted_[static_cast<int>(format)];
    AdOutcome outcome = defaultOutcome_;
    if (!queue.empty()) {
        outcome = queue.front();
        queue.pop_front();
    }
    engine::Log::Info(std::string("[AdNetwork] Show ") + FormatName(format) + " " + adUnit + " (" + label + ") -> " +
                      OutcomeName(outcome));
    shows_.push_back({format, adUnit, label, outcome});
    return {outcome, delay_};
}

void AdNetwork::ShowBanner(const std::string& adUnit, const std::string& label) {
    engine::Log::Info("[AdNetwork] Banner " + adUnit + " (" + label + ")");
    bannerShown_ = true;
    banners_.push_back({adUnit, label, true});
}

void AdNetwork::RemoveBanner(const std::string& adUnit) {
    engine::Log::Info("[AdNetwork] Banner removed " + adUnit);
    bannerShown_ = false;
    banners_.push_back({adUnit, "", false});
}

void AdNetwork::Reset() { *this = AdNetwork(); }

}  // namespace platform
