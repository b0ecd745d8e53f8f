// A sign-in whose token can no longer be opened (the store's key file was damaged) is cleared
// at the next start, and the player is told to sign in again.
#include <fstream>

#include "menu_fixture.h"
#include "menus/error_panel.h"
#include "menus/save_notice.h"

using menu_tests::MenuTest;

class SignInKey : public MenuTest {};

TEST_F(SignInKey, ATokenTheKeyCannotOpenIsClearedAndThePlayerIsAskedToSignInAgain) {
    SignedIn();
    LocalDB::ApiToken("token-of-the-player");
    store.Close();
    std::ofstream(store.folder() / "store.key", std::ios::trunc) << "not a key";
    store.Reopen();
    EXPECT_TRUE(h.log().Contains("The store's key file cannot be used"));

    OpenMenu();
    h.Frame();
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    EXPECT_EQ(engine::PlayerPrefs::GetString("ApiToken"), "");
    ASSERT_TRUE(ErrorPanel::Instance);
    EXPECT_EQ(ErrorPanel::Instance->ShownLines(), std::vector<std::string>{SaveNotice::kSignInAgain});

    // Said once: the next start with the cleared sign-in says nothing more.
    ErrorPanel::Instance->CloseErrorPanel();
    h.Frames(3);
    EXPECT_FALSE(ErrorPanel::Instance->IsErrorPanelActive());
}
