// Closed forms of drift theory for one deme of N diploids (2N gene copies)
// starting at frequency p, beside which the simulation's results are shown.
// A starting frequency outside 0..1 is taken as 0 or 1 (the model fixes or
// loses such a deme in its first generation).
#pragma once

namespace kirvo {

// Expected heterozygosity after t generations: 2p(1 - p)(1 - 1/2N)^t, the
// double nearest its exact value (the same bits on every processor);
// copies = 2N >= 2, generation t >= 0.
double ExpectedHeterozygosity(double p, int copies, int generation);

// Expected fixation index after t generations: 1 - (1 - 1/2N)^t, the double
// nearest its exact value, free of the cancellation of 1 - (1 - 1/2N) for
// small t; copies = 2N >= 2, generation t >= 0.
double ExpectedFst(int copies, int generation);

// Kimura and Ohta's (1969) mean time to fixation, given fixation, in
// generations: -4N (1 - p) ln(1 - p) / p (diffusion approximation); p in (0, 1).
double MeanFixationTime(int demeSize, double p);

// Kimura and Ohta's mean time to loss, given loss: -4N p ln p / (1 - p); p in (0, 1).
double MeanLossTime(int demeSize, double p);

}  // namespace kirvo
