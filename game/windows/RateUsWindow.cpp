/*
 * Takes a star rating and acts on it when it is submitted. Start wires the buttons and leaves
 * submit disabled; a press on a star stores its number, enables submit and redraws the row. The
 * number of star buttons in the template decides what counts as a full rating.
 */
#include "game/windows/RateUsWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/app/GameEntry.h"
#include "game/platform/PlatformController.h"
#include "game/ui/ButtonExtension.h"

ENGINE_COMPONENT(RateUsWindow);

void RateUsWindow::Fields(engine::FieldVisitor& v) {
    UIBaseWindow::Fields(v);
    v.Field("btnStars", btnStars);
    v.Field("btnSubmit", btnSubmit);
    v.Field("btnClose", btnClose);
    v.Field("selectParts", selectParts);
}

void RateUsWindow::Start() {
    UIBaseWindow::Start();
    // The stars and the submit button make no click sound: the stars light up, and submit leaves.
    for (std::size_t i = 0; i < btnStars.size(); ++i) {
        // Index 0 becomes star 1. The lambda copies n, because i changes with the loop.
        const auto n = static_cast<std::int32_t>(i + 1);
        if (btnStars[i]) btnStars[i]->onClick.AddListener([this, n] { OnClickStar(n); });
    }
    btnSubmit->SetInteractable(false);
    ButtonExtension::AddListener(*btnClose, [this] { OnClickClose(); });
    btnSubmit->onClick.AddListener([this] { OnClickSubmit(); });
    RefreshStars();
}

void RateUsWindow::OnClickStar(std::int32_t n) {
    selectStartCount = n;
    btnSubmit->SetInteractable(true);
    for (const engine::Ref<engine::Node>& part : selectParts)
        if (part) part->SetActive(true);
    RefreshStars();
}

// A count of 3 lights indexes 0 to 2 and darkens the rest, so a lower second choice also turns
// stars off.
void RateUsWindow::RefreshStars() {
    for (std::size_t i = 0; i < btnStars.size(); ++i) {
        if (!btnStars[i] || btnStars[i]->GetNode()->ChildCount() == 0) continue;
        btnStars[i]->GetNode()->GetChild(0)->SetActive(static_cast<std::int32_t>(i) < selectStartCount);
    }
}

void RateUsWindow::OnClickSubmit() {
    // Without stars the untouched count of 0 would equal the size of the list, hence the test for
    // an empty one.
    if (!btnStars.empty() && selectStartCount == static_cast<std::int32_t>(btnStars.size()))
        PlatformController::OpenUrl(GameEntry::BuildInfo.AndroidAppUrl);
    Hide();
}

void RateUsWindow::OnClickClose() {
    Hide();
}
