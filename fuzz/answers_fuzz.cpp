// Fuzzing what the game reads from the game server: the shared routine's judging of an answer
// (for each status it tells apart), the progress download and the upload confirmation, and the
// version answer. Every input must be judged without a crash, a hang or undefined behaviour,
// and the judgements must keep their promises: a download that is applied holds documents that
// parse and indices in range; server texts come only from a refusal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/data/json.h"
#include "server/answer_judging.h"
#include "server/sync_answers.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Parses(const std::string& text) {
    const auto document = engine::ParseJson(text);
    return document && document->is_object();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    for (const char* code : {"200", "201", "202", "401", "500"}) {
        const AnswerJudgement judgement = JudgeAnswer(code, body);
        if (judgement.action == AnswerJudgement::Action::ShowServerErrors) Check(std::string(code) == "200");
        if (judgement.action != AnswerJudgement::Action::ShowServerErrors) Check(judgement.texts.empty());
        if (std::string(code) == "201") Check(judgement.result == (body.empty() ? "true" : body));
    }

    const DownloadReading reading = ReadDownloadAnswer(body);
    if (reading.kind == DownloadReading::Kind::Apply) {
        Check(Parses(reading.progress.GroupsLevelInfo) && Parses(reading.progress.GunsInfo));
        const int level = std::atoi(reading.progress.LevelNo.c_str());
        const int group = std::atoi(reading.progress.GroupNo.c_str());
        Check(level >= 0 && level < 15 && group >= 0 && group < 4);
        Check(!reading.progress.PlayerCoin.empty());
    }
    if (reading.kind == DownloadReading::Kind::Malformed) Check(!reading.reason.empty());

    (void)UploadConfirmed(body);
    const VersionAnswer version = ReadVersionAnswer(body);
    if (!version.readable) Check(!version.status && !version.isForce && version.path.empty());
    (void)ConvertToStandardString(body);
    return 0;
}
