#pragma once

// Memory a worker thread frees stays with the allocator's arena of that thread: glibc keeps one per
// thread and hands back to the system only what is free at an arena's top. After a restore or a
// long invoice's document that is a hundred megabytes and more the program no longer uses. This
// hands every arena's free pages back. It takes a few milliseconds and holds each arena while it
// works, so it is called on a worker at the end of a large job, not on the main thread.
void giveBackFreedMemory();
