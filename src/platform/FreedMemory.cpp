/*
 * Asks glibc's allocator to hand free memory back to the system.
 */
#include "platform/FreedMemory.h"

#include <malloc.h>

void giveBackFreedMemory()
{
    malloc_trim(0);
}
