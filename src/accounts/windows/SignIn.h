#pragma once

class QWidget;
class TDataModule1;
struct AppState;
struct UiServices;

// Shows the sign-in window modally over the open account database; true
// exactly when an operator signed in (his code and name are then in `state`).
bool runSignIn(TDataModule1& dm, AppState& state, UiServices& ui, QWidget* parent = nullptr);
