// The comparison operators of conditions, status operations and target searches.
#pragma once

// a against b by operator op ("である", "でない", "以上", "以下", "より上", "より下", "の倍数である",
// "の倍数でない" = 0..7): 1 or 0.
int CompareByOp(int a, int b, int op);
