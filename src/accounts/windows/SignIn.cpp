/*
 * Runs the sign-in dialog modally and reports whether it was accepted.
 */
#include "SignIn.h"

#include "TfrmLogin.h"

bool runSignIn(TDataModule1& dm, AppState& state, UiServices& ui, QWidget* parent) {
    TfrmLogin form(dm, state, ui, parent);
    return form.exec() == QDialog::Accepted;
}
