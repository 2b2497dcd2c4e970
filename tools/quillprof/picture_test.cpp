// Filled in with its command.
