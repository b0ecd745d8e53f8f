// The shared exchange routine.
#include "server/server_communications.h"

#include <memory>

#include "menus/error_panel.h"
#include "menus/main_loading.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "server/answer_judging.h"
#include "server/url_bank.h"

ServerCommunications* ServerCommunications::Instanse = nullptr;
int ServerCommunications::inFlight_ = 0;

namespace {

// Counts a routine as in flight from its start to its end, however it ends.
struct InFlightMark {
    int* count;
    explicit InFlightMark(int* c) : count(c) { ++*count; }
    ~InFlightMark() { --*count; }
    // A copy would lower the count a second time without having raised it.
    InFlightMark(const InFlightMark&) = delete;
    InFlightMark& operator=(const InFlightMark&) = delete;
};

void ShowError(Error::errors error) {
    // Without a panel in the scene the message is dropped; the caller still learns of a failure
    // through its callback.
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(error);
}

void ShowTexts(const std::vector<std::string>& texts) {
    if (!ErrorPanel::Instance) return;
    // Refusals whose texts the game cannot read still tell the player something went wrong.
    if (texts.empty()) {
        ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
    } else {
        ErrorPanel::Instance->ShowTheseErrors(texts);
    }
}

}  // namespace

void ServerCommunications::Awake() {
    if (Instanse && Instanse != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instanse = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void ServerCommunications::OnDestroy() {
    // A duplicate removed by Awake passes here too and must leave the pointer to the first
    // instance alone.
    if (Instanse == this) Instanse = nullptr;
}

void ServerCommunications::HandleError(const engine::Json& errors) { ShowTexts(GatherServerErrors(errors)); }

engine::Routine ServerCommunications::OveralCorountine(engine::HttpForm form, ResultCallback Result, bool loading,
                                                       std::string method, Urls urlType) {
    InFlightMark mark(&inFlight_);
    if (loading && MainLoading::Instance) MainLoading::Instance->ShowWaiting();

    const std::string url = UrlBank::Instance ? UrlBank::Instance->ReturnThisUrl(urlType) : std::string();
    // The routine owns the request, while the send below runs on this component and not on the
    // caller's. When the caller's component stops this routine, destroying the request is what
    // ends the send and its transfer.
    auto request = std::make_unique<Requests>(url, this);
    request->timeLimitSeconds = timeLimitSeconds;
    // The time limit is set above because Send reads it when it builds the transfer. Every method
    // other than "POST" goes out as a GET, and the form is then not sent.
    engine::RoutineHandle send =
        StartCoroutine(method == "POST" ? request->SendRequest(std::move(form)) : request->SendRequest());
    // Has to come before the wait: a routine stopped during co_await can end its send only if the
    // request already knows the handle.
    request->Track(send);
    co_await send;

    if (!request->Errors().empty()) {
        if (loading) {
            // A failed reachability test or a timeout leaves no code, so it falls through to the
            // last branch, which shows the recorded errors themselves.
            const std::string code = request->ResponseCode().value_or("");
            if (code == "401") {
                ShowTexts({"The e-mail address or password you entered was incorrect"});
            } else if (code == "500") {
                ShowError(Error::errors::Server500);
            } else if (ErrorPanel::Instance) {
                ErrorPanel::Instance->ShowTheseErrors(request->Errors());
            }
        }
        // Without `loading` this empty result is the only sign of the failure that the caller
        // gets.
        if (Result) Result(std::nullopt);
    } else {
        const std::string code = request->ResponseCode().value_or("");
        const std::string body = request->Result().value_or("");
        const AnswerJudgement judgement = JudgeAnswer(code, body);
        switch (judgement.action) {
            case AnswerJudgement::Action::CallResult:
                if (Result) Result(judgement.result);
                break;
            // The server's own texts are shown even without `loading`, and Result is not called,
            // nor is it for NoCall. A caller that waits for an answer must therefore also take the
            // end of this routine as one.
            case AnswerJudgement::Action::ShowServerErrors:
                ShowTexts(judgement.texts);
                break;
            case AnswerJudgement::Action::Malformed:
                engine::Debug::LogWarning(std::string("The answer of ") + Name(urlType) + " is no JSON document");
                if (loading) ShowError(Error::errors::Server500);
                if (Result) Result(std::nullopt);
                break;
            case AnswerJudgement::Action::NoCall:
                break;
        }
    }
    // Runs after the callback, so the waiting indicator is still up while Result does its work.
    if (loading && MainLoading::Instance) MainLoading::Instance->Hide();
}
