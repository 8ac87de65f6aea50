// The support e-mail address is a setting of the build (see vite.config.ts).
declare const __HOSHIDO_SUPPORT_EMAIL__: string;

export const SUPPORT_EMAIL: string = __HOSHIDO_SUPPORT_EMAIL__;
