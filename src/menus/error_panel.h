// ErrorPanel: the message panel. It lists lines of text, given as message codes or as ready
// texts; every call replaces the lines shown before.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "menus/error.h"

namespace engine {
class GameObject;
}

class ErrorPanel : public engine::Component {
public:
    static ErrorPanel* Instance;

    engine::GameObject* InstantiateObject = nullptr;  // template of one line, with a text
    engine::GameObject* ErrorParent = nullptr;        // the container of the lines
    engine::GameObject* panel = nullptr;              // the panel, shown and hidden whole

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowTheseErrors(Error::errors error);
    // A line reading the text of SuccessfullRegister is set in bold.
    void ShowTheseErrors(const std::vector<Error::errors>& errors);
    template <size_t N>
    void ShowTheseErrors(const std::array<std::string, N>& texts) {
        ShowTexts(texts.data(), texts.size());
    }
    void ShowTheseErrors(const std::vector<std::string>& texts);
    // Each integer is a position in the message table.
    void ShowTheseErrors(const std::vector<int>& errorIndexes);

    bool IsErrorPanelActive() const;
    void CloseErrorPanel();

    // The texts of the lines now in the container, in order.
    std::vector<std::string> ShownLines() const;

private:
    void ShowTexts(const std::string* texts, size_t count);
    void RemoveLines();
    void AddLine(const std::string& text, bool bold);
    void Show();
    // Grows the frame round the lines so that every line shows.
    void FitFrame();

    float authoredFrameHeight_ = 0.0f;
};
