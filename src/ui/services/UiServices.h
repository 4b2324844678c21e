#pragma once

class FileDialogs;
class Messages;
class Shell;

// The services every window reaches the user and the desktop through; tests
// pass scripted fakes.
struct UiServices {
    Messages& messages;
    FileDialogs& fileDialogs;
    Shell& shell;
};
