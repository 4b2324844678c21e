#pragma once

class Messages;

// What the clerk chose when asked how to delete an employee.
enum class EmployeeDeleteChoice { Keep, DeleteWithRecords, MarkAsLeft };

// Warns that deleting an employee deletes all his piece-work, time-work and
// deduction records, then offers to keep him, to delete him with his records
// or to mark him as left. Every window that deletes employees asks this way.
EmployeeDeleteChoice AskHowToDeleteEmployee(Messages& messages);
