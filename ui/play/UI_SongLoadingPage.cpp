#include "ui/play/UI_SongLoadingPage.h"

#include <algorithm>
#include <cmath>

void UI_SongLoadingPage::SetProgressView(float value) {
    float v = std::clamp(value, 0.f, 1.f);
    if (progressText) progressText->SetText(std::to_string(static_cast<int>(std::ceil(v * 100.f))) + "%");
    if (progressCover) progressCover->SetFillAmount(v);
}
