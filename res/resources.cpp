// Anchor for the resource library; the tables and images live beside it.
