// Self-hosted Japanese faces in unicode-range subsets: a page downloads only
// the subsets of the characters it shows.
import '@fontsource-variable/noto-sans-jp';
import '@fontsource-variable/noto-serif-jp';
