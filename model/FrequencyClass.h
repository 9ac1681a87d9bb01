// The histogram's class rule, shared by the model's counting and by theory.
#pragma once

namespace kirvo {

// The class 0..10 of a stored frequency q: class 0 for 10 q in (-1, 0], class j
// for j - 1 < 10 q <= j, with 10 q formed exactly in extended precision (so a
// stored tenth slightly above its value goes one class up); -1 for none.
int FrequencyClassOf(double q);

}  // namespace kirvo
