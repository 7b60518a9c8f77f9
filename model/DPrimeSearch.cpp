namespace DPrimeSearch {}
