#pragma once

class QWidget;
struct WindowContext;

// 数据备份: copies the open account database to a file the user chooses,
// through a compaction. The file may not be the account database itself nor
// any other open database; an existing file is replaced only when the user
// agrees. Every outcome is told.
void BackUpManually(WindowContext& context, QWidget* parent);
